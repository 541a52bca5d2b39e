// 21-series telemetry frames on the user-interface side: each read takes one
// frame off the queue the telemetry thread fills, validates it, follows the
// transmitter and the frame sequence and turns the readings into one sample.
// Radio frames ('Y') carry pieces of a telemetry frame, which the Rax21
// manager puts together per transmitter.
//
// A telemetry frame's data (from frame byte 3) holds a 31-byte header, the
// probe mask (16 bits in a '[' frame, 64 in a '{' frame) and the readings;
// nothing of it is read beyond the bytes the frame holds.
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/comms_monitors.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/protocol/packet_checks.h"
#include "kalvix/comms/protocol/protocol_supervisor.h"
#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_profile.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The mask starts at data byte 31, so the readings start at 31 + 2 = 33 in a short frame and at 31
// + 8 = 39 in a long one. The three offsets have to change together.
constexpr long kVek21ShortValuesOffset = 33;
constexpr long kVek21LongValuesOffset = 39;
constexpr long kVek21MaskOffset = 31;
// Both bits must be set for a stop: 0x8001 and 0x8801 match, 0x8000 alone does not.
constexpr std::uint16_t kVek21StopWord = 0x8001;

// The probe mask of a telemetry header: a short frame's 16 bits with bits
// 16 to 19 from the internal-temperature word, a long frame's 64 bits.
std::uint64_t Vek21FrameMask(const unsigned char* data, bool shortFrame)
{
    // The word at byte 14 serves two purposes: its top four bits extend the mask, while its low
    // twelve hold the internal temperature that ProcessTelemetryFrame reads.
    if (shortFrame)
        return Vek21Read16(data + kVek21MaskOffset, 0) | Vek21HighNibbleToMaskBits(Vek21Read16(data + 14, 0));
    // The lowest mask byte comes first in the frame, so the loop runs backwards from byte 7. The
    // bytes 03 00 00 00 00 00 00 01 give 0x0100000000000003. Callers must have checked that 39
    // data bytes are present.
    std::uint64_t mask = 0;
    for (int i = 7; i >= 0; --i)
        mask = (mask << 8) | data[kVek21MaskOffset + i];
    return mask;
}

// For these logger types ProcessTelemetryFrame accepts a probe mask that differs from the
// transmitter's first one; for other types a changed mask rejects the frame.
bool Vek21AnyMaskType(int loggerType)
{
    return loggerType == 23 || loggerType == 24 || loggerType == 26;
}

}  // namespace

// ---- helpers

CLoggerStatusMonitor* CVek21Protocol::StatusMonitor() const
{
    // The result is null as long as the supervisor or its comms layer is missing, so callers test
    // it before reporting.
    CCommsLayer* layer = m_pSupervisor != nullptr ? m_pSupervisor->GetCommsLayer() : nullptr;
    return layer != nullptr ? layer->GetStatusMonitor() : nullptr;
}

void CVek21Protocol::ReportStatusToMonitor(CTelemetryStatus* status)
{
    if (CLoggerStatusMonitor* monitor = StatusMonitor())
        monitor->ReportTelemetryStatus(status, nullptr);
}

void CVek21Protocol::TraceTelemetryText(const char* text) const
{
    // Either of the bits 0x01 and 0x04 turns this text on.
    if (m_debugMask & 0x05)
        WriteTextToTelemetryFile(text);
}

// The transmitter is stored and reported without comparing it to the current one, so callers test
// for a change first. Otherwise the monitor would hear of a new transmitter with every frame.
void CVek21Protocol::SwitchTransmitter(std::uint16_t transmitter, unsigned errorCode)
{
    if (m_debugMask & 0x01) {
        char text[64];
        // The two bytes are swapped for the text only: a stored 0x1234 is printed as 13330
        // (0x3412), while the member and the monitor get 0x1234.
        std::snprintf(text, sizeof text, "New TX=%d, errorcode=%u\r\n",
                      static_cast<int>(static_cast<std::uint16_t>((transmitter >> 8) | (transmitter << 8))),
                      errorCode);
        WriteTextToTelemetryFile(text);
    }
    m_currentTransmitter = transmitter;
    if (CLoggerStatusMonitor* monitor = StatusMonitor())
        monitor->ReportNewTransmitter(transmitter);
}

// Only a transmitter's first valid frame sets its start. ReportTelemetryEvent later adds the ticks
// elapsed since this tick to this date, so the two must be taken together and then stay fixed.
void CVek21Protocol::StampTelemetryStart(CTelemetryStatus* status, DWORD packetTick)
{
    if (status->Track().startSet)
        return;
    status->Track().startSet = 1;
    status->SetStartTime(CMilliseconds(static_cast<long long>(packetTick)));
    status->SetFirstPacketDate(COleDateTime::GetCurrentTime());
    // The protocol's own copies follow whichever transmitter was stamped last; the status keeps
    // the values for its own transmitter.
    m_telemetryStartTime = status->GetStartTime();
    m_telemetryStartDate = status->GetFirstPacketDate();
}

void CVek21Protocol::SetInitialTelemetryData(const unsigned char* bytes, int length)
{
    // Missing or too short input leaves both the current packet and the pending flag as they were.
    if (bytes == nullptr || length < VEK21_TELEM_FRAME_LENGTH)
        return;
    m_telemetryPacket.SetPacket(const_cast<unsigned char*>(bytes), length, 1);
    Vek21Unescape(&m_telemetryPacket);
    // The next ReadTelemetryPacket sees this flag, handles the frame stored here and returns
    // without touching the queue. The packet must therefore be set and unescaped before that read.
    m_bIdentificationPending = 1;
}

int CVek21Protocol::RemoveTelemetryStatus(int index)
{
    // An index outside the list returns 0 and changes nothing. After a removal the later entries
    // move down by one, so an index kept from before may name another transmitter.
    if (index < 0 || index >= static_cast<int>(m_telemetryStatuses.size()))
        return 0;
    m_telemetryStatuses.erase(m_telemetryStatuses.begin() + index);
    return 1;
}

// ---- the stop check

void CVek21Protocol::CheckTelemetryStop(CTelemetryStatus* status, int* stopStatus, int* valid)
{
    const unsigned char* data = m_telemetryPacket.GetTelemetryData(1);
    // The 31 bytes asked for here cover both the sequence number at bytes 0 to 2 and the status
    // word at bytes 28 and 29. Without them the word counts as 0 and cannot ask for a stop itself.
    const bool header = data != nullptr && m_telemetryPacket.GetAvailableDataLength() >= kVek21MaskOffset;
    const std::uint16_t word = header ? Vek21Read16(data + 28, 0) : 0;
    // A caller that has already set *stopStatus to 1, as the queue entry's stop mark does, gets
    // the stop handled even if the frame's word does not ask for it.
    if ((word & kVek21StopWord) != kVek21StopWord && *stopStatus != 1) {
        *stopStatus = 0;
        return;
    }
    const long sequence = header ? static_cast<long>(Vek21Read24(data, 0)) : 0;
    // The comparison needs the sequence number of the frame before this one, so the check has to
    // run before ProcessTelemetryFrame stores the new one. With 500 stored, a stop frame numbered
    // 498 is dropped, while 500 or 501 stops the logger. Once radio telemetry has been seen, the
    // order is not checked.
    if (!m_bRax21TelemetrySeen && sequence < status->GetSequenceId()) {
        // A stop frame older than what was seen is a late repeat.
        *stopStatus = 0;
        *valid = 0;
        return;
    }
    DebugTrace("CVek21Protocol::ReadTelemetryPacket - Logger is stopped\n");
    ReportTelemetryState(word, status);
    if (m_debugMask & 0x03)
        WriteTextToTelemetryFile("\r\nLogger Stopped Packet received.\r\n");
    if (m_debugMask & 0x05) {
        WriteTextToTelemetryFile("Stop Packet\r\n");
        WritePacketToTelemetryFile(m_telemetryPacket.GetPacket(), static_cast<int>(m_telemetryPacket.GetPacketLength()));
    }
    *stopStatus = 1;
}

// ---- taking a frame

int CVek21Protocol::ReadTelemetryPacket(int* status, std::uint16_t* transmitter, CLoggerDataPacket* packet)
{
    int localStatus = 0;
    std::uint16_t localTransmitter = 0;
    // Either output pointer may be null; the references then point at locals, and the rest of the
    // method can write to them without testing.
    int& stop = status != nullptr ? *status : localStatus;
    std::uint16_t& tx = transmitter != nullptr ? *transmitter : localTransmitter;
    stop = 0;
    tx = 0;
    m_missedTelemetryPackets = 0;
    const int trace = (m_debugMask & 0x05) ? 1 : 0;
    // A frame handed over by SetInitialTelemetryData is handled here instead of a queued one. It
    // is only brought to its long form, so this read returns 0 and gives no sample.
    if (m_bIdentificationPending) {
        if (m_telemetryPacket.GetPacket() != nullptr && m_telemetryPacket.IsValid() &&
            m_telemetryPacket.IsReducedTelemetry()) {
            m_bConverted = 1;
            m_telemetryPacket.ConvertReducedToLong();
        }
        m_bIdentificationPending = 0;
        return 0;
    }
    // The queue is tested again after each wait, so a timeout or an early signal merely starts
    // another round. Messages are pumped in between to keep the user interface alive during the
    // wait; when pumping returns false, the read ends with the stop status 1.
    while (IsTelemetryQueueEmpty()) {
        m_dataQueueEvent.Lock(kTelemetryQueueWaitMs);
        if (!PumpWaitingMessages()) {
            stop = 1;
            return 0;
        }
    }
    const SVek21TelemetryQueueEntry* head = PeekTelemetryQueue();
    if (head == nullptr)
        return 0;
    // Only this side takes entries off, so the oldest stays in place.
    const SVek21TelemetryQueueEntry entry(*head);
    DebugTrace("CVek21Protocol::ReadTelemetryPacket - Got a telemetry packet (%ld, %ld - %ld)\n",
               static_cast<long>(entry.length), static_cast<long>(entry.tickCount), static_cast<long>(GetTickCount()));
    const DWORD packetTick = static_cast<DWORD>(entry.tickCount);
    // ReportTelemetryEvent works out an event's start from this tick, so it is set before the
    // frame is processed.
    m_lastArrivalTick = packetTick;
    const char type = GetTelemetryFrameType(entry.frame, entry.length);
    int valid = 0;
    CTelemetryStatus* txStatus = nullptr;
    int rax21Error = 0;
    unsigned char* frameBytes = const_cast<unsigned char*>(entry.frame);
    if (type == 'T' || type == 't' || type == 'A') {
        m_telemetryPacket.SetPacket(frameBytes, entry.length, 1);
        Vek21Unescape(&m_telemetryPacket);
        m_telemetryPacket.SetTrace(trace);
        // An 'A' frame is taken as valid without the frame check; it never reaches
        // ProcessTelemetryFrame.
        valid = type == 'A' ? 1 : m_telemetryPacket.IsValid();
        // The transmitter number is the word at bytes 18 and 19, hence the 20 bytes. It is also
        // the low half of the serial number: serial 70000 (0x11170) gives transmitter 0x1170.
        // Frames that are not long leave the current transmitter as it is.
        if (type != 'A' && valid && m_telemetryPacket.IsLongFrame() &&
            m_telemetryPacket.GetAvailableDataLength() >= 20) {
            const std::uint16_t id = Vek21Read16(m_telemetryPacket.GetTelemetryData(1) + 18, 0);
            if (id != m_currentTransmitter)
                SwitchTransmitter(id, 0);
        }
    } else if (type == 'Y') {
        m_rax21Packet.SetPacket(frameBytes, entry.length, 1);
        Vek21Unescape(&m_rax21Packet);
        m_rax21Packet.SetTrace(trace);
        valid = m_rax21Packet.ValidateRax21(0, &rax21Error);
        m_rax21Packet.SetValidity(valid);
        const unsigned char* header = m_rax21Packet.GetTelemetryFrameData();
        // A radio frame names its transmitter in header bytes 5 and 6. If no header can be found,
        // the status of transmitter 0 takes the failure.
        const std::uint16_t id = header != nullptr ? Vek21Read16(header + 5, 0) : 0;
        txStatus = GetTelemetryStatus(id, 1);
        if (valid && header != nullptr) {
            StampTelemetryStart(txStatus, packetTick);
            // One valid piece is not enough to leave a current transmitter: the new one must have
            // delivered a whole telemetry frame before, or there must be no current one (0).
            // Otherwise ReadRax21Frame switches once the joined frame has passed its own check.
            if (id != m_currentTransmitter && (m_telemetryManager.HasDeliveredFrame(id) || m_currentTransmitter == 0))
                SwitchTransmitter(id, static_cast<unsigned>(rax21Error));
        }
        // Header byte 4 is below 16 in the piece that holds the start of a telemetry frame, so a
        // valid frame is recorded once, by that piece. The debug bit 0x20 records every piece with
        // a header, valid or not.
        if (header != nullptr && ((m_debugMask & 0x20) || (valid && header[4] < 16))) {
            m_rax21HeaderRecord[0] = Vek21Read16(header, 0);
            m_rax21HeaderRecord[1] = static_cast<std::uint16_t>(header[2] | (header[3] << 8));
            if (CLoggerStatusMonitor* monitor = StatusMonitor())
                monitor->ReportTelemetryRecord(m_rax21HeaderRecord[0], header[2], header[3],
                                               static_cast<int>(GetTickCount()));
            if (m_debugMask & 0x10) {
                // An entry keeps the record's first word in its upper half and a shown value in
                // its lower half, where 0xFFFF means nothing shown yet. For the word 0x0105 and a
                // header byte 2 of 7, successive sightings give 0x0105FFFF, then 0x01050069 (5 +
                // 100) and from then on 0x01050007.
                const std::uint32_t key = static_cast<std::uint32_t>(m_rax21HeaderRecord[0]) << 16;
                bool listed = false;
                for (std::uint32_t& item : m_extraChannels) {
                    if ((item & 0xFFFF0000U) != key)
                        continue;
                    listed = true;
                    const std::uint32_t shown = (item & 0xFFFFU) == 0xFFFFU ? (m_rax21HeaderRecord[0] & 0xFFU) + 100U
                                                                            : header[2];
                    item = key | shown;
                }
                if (!listed)
                    m_extraChannels.push_back(key | 0xFFFFU);
            }
        }
        if (!valid && (m_debugMask & 0x05)) {
            char text[128];
            std::snprintf(text, sizeof text,
                          "Failure of: m_sTelemetryStatus.m_cCurrentRax21TelemetryPacket.GetTelemetryFrameData "
                          "(length=%d, ptr=%d)\r\n",
                          static_cast<int>(m_rax21Packet.GetPacketLength()), header != nullptr ? 1 : 0);
            WriteTextToTelemetryFile(text);
            TraceHexBytes(m_rax21Packet.GetPacket(), static_cast<int>(m_rax21Packet.GetPacketLength()),
                          "Failed Rax21 Telem Packet :");
            std::snprintf(text, sizeof text, "Packet CRC %d\r\n", rax21Error);
            WriteTextToTelemetryFile(text);
        }
    }
    // The flag belongs to one frame and has to be cleared before any conversion below.
    // ProcessTelemetryFrame would otherwise treat an ordinary frame as a converted one and ignore
    // its battery, status and logger fields.
    m_bConverted = 0;
    const unsigned char* data = m_telemetryPacket.GetTelemetryData(1);
    DebugTrace("CVek21Protocol::ReadTelemetryPacket - Recovered a telemetry packet with a data length of %ld, Valid = "
               "%ld, Status = 0x%04x\n",
               m_telemetryPacket.GetAvailableDataLength(), static_cast<long>(valid),
               data != nullptr && m_telemetryPacket.GetAvailableDataLength() >= 30 ? Vek21Read16(data + 28, 0) : 0);
    if (type == 'T' || type == 't') {
        // The conversion comes before the stop check, which reads the sequence number and the
        // status word at their places in the long form.
        if (valid && m_telemetryPacket.IsReducedTelemetry()) {
            m_bConverted = 1;
            valid = m_telemetryPacket.ConvertReducedToLong();
            DebugTrace("CVek21Protocol::ReadTelemetryPacket - Converted a reduced packet to normal size (%ld)\n",
                       m_telemetryPacket.GetPacketLength());
        }
        // The mark is set before CheckTelemetryStop, which takes a preset 1 as a stop request and
        // may still withdraw it for a late repeat.
        if (entry.stopMark != 0)
            stop = 1;
        txStatus = GetTelemetryStatus(m_currentTransmitter, 1);
        if (valid) {
            StampTelemetryStart(txStatus, packetTick);
            CheckTelemetryStop(txStatus, &stop, &valid);
        }
    }
    // Every frame type passes through here, including those the switch below does not handle, so
    // an unknown frame cannot block the queue. The count stored in the status afterwards no longer
    // includes this frame.
    RemoveFromTelemetryQueue();
    DebugTrace("CVek21Protocol::ReadTelemetryPacket - %ld packets still in queue\n",
               static_cast<long>(GetTelemetryQueueCount()));
    switch (type) {
    case 'A':
        // The stop status 2 tells the caller that an 'A' frame was read: the return value is 1,
        // yet the packet has received no sample.
        stop = 2;
        return valid;
    case 'T':
    case 't': {
        txStatus->SetQueuedPackets(GetTelemetryQueueCount());
        txStatus->SetFrameLayout(m_telemetryPacket.IsShortFrame() ? 2 : 1);
        tx = txStatus->GetTransmitter();
        // The readings of a stop frame are not used. An invalid frame still goes through
        // ProcessTelemetryFrame, which counts the error and reports the status.
        return stop != 1 ? ProcessTelemetryFrame(txStatus, packet, valid) : 0;
    }
    case 'Y': {
        int result = 0;
        ReadRax21Frame(txStatus, packet, valid, &stop, &result);
        tx = txStatus->GetTransmitter();
        return result;
    }
    default:
        return 0;
    }
}

void CVek21Protocol::ReadRax21Frame(CTelemetryStatus* status, CLoggerDataPacket* packet, int valid, int* stopStatus,
                                    int* result)
{
    const unsigned char* header = m_rax21Packet.GetTelemetryFrameData();
    const int trace = (m_debugMask & 0x05) ? 1 : 0;
    if (valid && header != nullptr) {
        status->SetPacketState(CTelemetryStatus::kPacketGood);
        int matched = 0;
        int first = 0;
        // An empty result means that this piece did not complete a telemetry frame, and the read
        // then ends without a sample.
        const std::vector<unsigned char> inner =
            m_telemetryManager.ProcessPacket(header, &matched, &first, (m_debugMask & 0x01) ? 1 : 0);
        if (!inner.empty()) {
            m_telemetryPacket.SetPacket(const_cast<unsigned char*>(inner.data()), static_cast<long>(inner.size()), 1);
            Vek21Unescape(&m_telemetryPacket);
            m_telemetryPacket.SetTrace(trace);
            TraceTelemetryText("Before Frame CRC check (and length)\r\n");
            // The joined telemetry frame has a check of its own, apart from the one its radio
            // frame has already passed.
            int innerValid = m_telemetryPacket.IsValid();
            TraceTelemetryText("After Frame CRC check\r\n");
            const std::uint16_t id = Vek21Read16(header + 5, 0);
            bool counted = false;
            // The joined frame decides the change of transmitter that a single piece could not. A
            // bad one withdraws the transmitter's delivered mark, so its later pieces do not
            // switch by themselves; a good one makes it current.
            if (status->GetTransmitter() != m_currentTransmitter) {
                if (!innerValid) {
                    m_telemetryManager.ClearDeliveredFrame(id);
                    ++status->Track().errors;
                    // The error has been counted here, and the flag keeps the last branch below
                    // from counting it again.
                    counted = true;
                } else {
                    if (m_debugMask & 0x05) {
                        char text[96];
                        std::snprintf(text, sizeof text,
                                      "Frame does not match current TXID (curr=%d,prev=%d) checksum error=%d", id,
                                      m_currentTransmitter, 0);
                        WriteTextToTelemetryFile(text);
                    }
                    SwitchTransmitter(id, 0);
                }
            }
            if (!counted && innerValid) {
                if (m_telemetryPacket.IsReducedTelemetry()) {
                    m_bConverted = 1;
                    innerValid = m_telemetryPacket.ConvertReducedToLong();
                }
                if (innerValid)
                    CheckTelemetryStop(status, stopStatus, &innerValid);
                if (*stopStatus != 1) {
                    *result = ProcessTelemetryFrame(status, packet, innerValid);
                    // The radio details are taken over only if the frame gave a sample. The window
                    // size is the upper half of header byte 8: 0xA4 gives 10. LearnSequence must
                    // follow ProcessTelemetryFrame, which puts this frame's sequence number into
                    // the status.
                    if (*result) {
                        status->SetWindowSize(static_cast<unsigned char>(header[8] >> 4), 0);
                        if (CRax21TelemetryLogger* logger = m_telemetryManager.GetCurrentLogger())
                            logger->LearnSequence(status->GetSequenceId(), header[10]);
                    }
                }
            } else if (!counted) {
                ++status->Track().errors;
            }
        } else if (m_debugMask & 0x01) {
            WriteTextToTelemetryFile("ProcessRax21TelemetryPacket failed\r\n");
        }
    }
    // The signal step.
    bool changed = false;
    if (header != nullptr && m_rax21Packet.GetPacketLength() >= kVek21RadioFrameLength &&
        header[9] != status->GetLastRpc()) {
        // A changed radio byte: this status's battery, memory and
        // temperature are not shown (display flags 1), its readings are.
        status->SetLastRpc(header[9]);
        status->SetDisplayFlags(1);
        changed = true;
    } else if (header != nullptr) {
        // The next frame on an unchanged radio byte shows the status again.
        status->SetDisplayFlags(3);
    }
    if (!valid) {
        // A radio frame that failed its check still updates the status's sequence number. Only the
        // piece that starts a telemetry frame, with header byte 4 up to 15, carries one; any other
        // piece sets it to 0.
        if (header != nullptr && m_rax21Packet.GetPacketLength() > 44) {
            long sequence = 0;
            if (header[4] <= 15) {
                // The piece's payload is still escaped: its bytes 3 to 5,
                // plain, are the frame's sequence number.
                unsigned char plain[6] = {};
                int got = 0;
                for (int i = 0; i < 25 && got < 6; ++i) {
                    // An escaped byte is sent as 0x1B followed by the byte XOR 0x50, so 1B 4B
                    // stands for a plain 1B. Six plain bytes take at most twelve sent ones, well
                    // inside the 25 looked at.
                    unsigned char byte = header[12 + i];
                    if (byte == 0x1B && i + 1 < 25)
                        byte = static_cast<unsigned char>(header[12 + ++i] ^ 0x50);
                    plain[got++] = byte;
                }
                if (got == 6)
                    sequence = static_cast<long>(Vek21Read24(plain + 3, 0));
            }
            status->SetSequenceId(sequence);
        }
        status->AddBadRadioFrames(1);
        status->SetPacketState(CTelemetryStatus::kPacketRadioFailed);
    }
    // The report comes last, so the monitor sees the display flags, the sequence number and the
    // packet state set above.
    if (changed) {
        status->Track().changed = 1;
        ReportStatusToMonitor(status);
    }
}

// ---- one telemetry frame

int CVek21Protocol::ProcessTelemetryFrame(CTelemetryStatus* status, CLoggerDataPacket* packet, int valid)
{
    char text[96];
    // The frame is read from m_telemetryPacket, which the caller has filled and unescaped. With
    // valid at 0 the method still runs to its end, so the error is counted, the state set and the
    // monitor informed.
    if (status == nullptr)
        return 0;
    if (m_debugMask & 0x01) {
        std::snprintf(text, sizeof text, "ProcessTelemetryFrame, bValid = %d\r\n", valid);
        WriteTextToTelemetryFile(text);
    }
    if (valid && m_telemetryPacket.IsReducedTelemetry()) {
        m_bConverted = 1;
        valid = m_telemetryPacket.ConvertReducedToLong();
        if (m_debugMask & 0x01) {
            std::snprintf(text, sizeof text, "ProcessTelemetryFrame, after ConvertReducedToLong, bValid = %d\r\n",
                          valid);
            WriteTextToTelemetryFile(text);
        }
    }
    // The layout is asked for only after the conversion, since that rewrites the frame and with it
    // the place of the readings.
    const bool shortFrame = m_telemetryPacket.IsShortFrame();
    const long valuesOffset = shortFrame ? kVek21ShortValuesOffset : kVek21LongValuesOffset;
    const long available = m_telemetryPacket.GetAvailableDataLength();
    const unsigned char* data = valid ? m_telemetryPacket.GetTelemetryData(1) : nullptr;
    // The header and the mask must lie inside the frame (40 + 2c bytes in a
    // short frame, 46 + 2c in a long one).
    if (data != nullptr && available < valuesOffset) {
        data = nullptr;
        valid = 0;
    }
    int gap = 0;
    int duplicate = 0;
    bool maskMatches = false;
    bool sequenceAgrees = false;
    long sequence = 0;
    std::uint64_t mask = 0;
    if (data != nullptr) {
        sequence = static_cast<long>(Vek21Read24(data, 0));
        DebugTrace("CVek21Protocol::ReadTelemetryPacket - New sequenceID = %ld\n", sequence);
        if (m_debugMask & 0x03) {
            std::snprintf(text, sizeof text, "Sequence ID = %ld\r\n", sequence);
            WriteTextToTelemetryFile(text);
        }
        status->SetSequenceId(sequence);
        mask = Vek21FrameMask(data, shortFrame);
        // A first mask of 0 means that no frame of this transmitter has been accepted yet, so any
        // mask will do. After a first mask of 0x3, a frame with 0x7 is refused unless the logger
        // type is one that may change its mask.
        const std::uint64_t first =
            (static_cast<std::uint64_t>(status->GetFirstProbeMaskHigh()) << 32) | status->GetFirstProbeMaskLow();
        const int loggerType = status->Track().loggerType != 0 ? status->Track().loggerType : Vek21Read16(data + 16, 0);
        maskMatches = first == 0 || first == mask || Vek21AnyMaskType(loggerType);
        if (m_debugMask & 0x01) {
            std::snprintf(text, sizeof text, "ProcessTelemetryFrame, after ValidateProbeMask, bValid = %d\r\n",
                          maskMatches ? 1 : 0);
            WriteTextToTelemetryFile(text);
        }
        if (maskMatches) {
            // A repeated frame may agree with the sequence and still set duplicate. It then
            // refreshes the status but gives neither an event nor a second sample.
            sequenceAgrees = HandleSequenceState(sequence, &gap, &duplicate, status) != 0;
            status->SetPacketOrigin(duplicate ? CTelemetryStatus::kOriginRepeated : CTelemetryStatus::kOriginReceived);
            if (m_debugMask & 0x01) {
                std::snprintf(text, sizeof text, "ProcessTelemetryFrame, after HandleSequenceState, bValid = %d\r\n",
                              sequenceAgrees ? 1 : 0);
                WriteTextToTelemetryFile(text);
            }
        }
    }
    const bool accepted = data != nullptr && maskMatches && sequenceAgrees;
    int produced = 0;
    STransmitterTrack& track = status->Track();
    // The event number is the low half of data byte 5: 0x23 gives event 3. A converted frame
    // counts as event 0.
    const int event = accepted && !m_bConverted ? (data[5] & 0x0F) : 0;
    bool named = false;
    if (accepted) {
        if (!m_bConverted) {
            track.secondStatusByte = data[30];
            track.batteryCode = Vek21Read16(data + 26, 0);
            track.statusByte = data[25];
            // The logger's condition code: 15 marks a mains-powered variant.
            status->SetCondition(data[25]);
            // The first frame of a transmitter names its logger: the live
            // run of that logger goes by its serial number from then on.
            if (track.loggerType == 0) {
                track.loggerType = Vek21Read16(data + 16, 0);
                track.serialNumber =
                    Vek21Read16(data + 18, 0) | (static_cast<std::uint32_t>(Vek21Read16(data + 20, 0)) << 16);
                named = true;
            }
        }
        // The image of the logger's information keeps the first values
        // seen; a frame made long from a reduced one has no details part.
        status->UpdateLoggerInfo(data, m_bConverted ? 0 : 1);
        // The mask is stored as the frame sent it, before the internal channel's bit is added
        // further down. Stored with that bit, it would no longer match the next frame's mask.
        status->SetFirstProbeMask(static_cast<std::uint32_t>(mask), static_cast<std::uint32_t>(mask >> 32));
        if (!duplicate) {
            const int interval = Vek21Read16(data + 3, 0);
            const bool intervalChanged = interval != track.lastIntervalCode;
            // Event numbers from 10 to 15 and converted frames do not count as a change of event.
            const bool eventChanged = !m_bConverted && event < 10 && event != track.currentEvent;
            if (intervalChanged || eventChanged) {
                // If the interval code changes while the event number stays the same, the next
                // number is used: event 3 with a new interval gives 4.
                const int number = intervalChanged && !eventChanged ? event + 1 : event;
                // A current event of -1 means that none has been followed yet; the first number is
                // then reported only along with a changed interval code.
                const bool report = track.currentEvent != -1 || intervalChanged;
                track.currentEvent = number;
                track.lastIntervalCode = interval;
                if (report) {
                    ReportTelemetryEvent(status, number, Vek21Read16(data + 28, 0), named);
                    // ReportTelemetryEvent has already reported the attributes of a newly named
                    // logger, and clearing the flag prevents a second report below.
                    named = false;
                }
            }
            // The length check above keeps this from going negative. A short frame with 41 data
            // bytes holds (41 - 33) / 2 = 4 readings; an odd last byte is dropped.
            const long count = (available - valuesOffset) / 2;
            std::vector<std::uint16_t> readings(static_cast<size_t>(count));
            for (long i = 0; i < count; ++i)
                readings[static_cast<size_t>(i)] = Vek21Read16(data + valuesOffset + 2 * i, 0);
            // The two debug bits replace the first reading with the sequence number or the count
            // of missed packets, written as a temperature. If both are set, the missed packets
            // win, being written last.
            if ((m_debugMask & 0x08) && !readings.empty())
                readings[0] = Vek21TemperatureToRaw(static_cast<double>(sequence));
            if ((m_debugMask & 0x40) && !readings.empty())
                readings[0] = Vek21TemperatureToRaw(static_cast<double>(status->GetMissedPackets()));
            if (m_bInternalChannel) {
                // The internal temperature follows as the channel after the
                // modules' channels.
                int channels = 0;
                // Module counts of 8, 8, 4 and 0 make the internal temperature channel 20. Its
                // reading goes at the end because LoggerDataToPacketData pairs readings with mask
                // bits from the lowest up. With 64 channels or more the mask has no bit left, so
                // it is omitted.
                for (int m = 0; m < 4; ++m)
                    channels += data[7 + 2 * m];
                if (channels < 64) {
                    readings.push_back(static_cast<std::uint16_t>(Vek21Read16(data + 14, 0) & 0x0FFF));
                    mask |= std::uint64_t{1} << channels;
                }
            }
            produced = LoggerDataToPacketData(mask, readings.data(), static_cast<int>(readings.size()), packet);
            status->SetInternalTemperature(
                CDegreesC(Vek21RawToTemperature(static_cast<std::uint16_t>(Vek21Read16(data + 14, 0) & 0x0FFF)),
                          kUnitCelsius));
            status->SetPacketState(CTelemetryStatus::kPacketGood);
        }
        // This covers a newly named logger whose frame led to no event report.
        if (named)
            ReportTransmitterAttributes(track);
    } else {
        ++track.errors;
        // The sequence is blamed only if the mask matched. A failed check, a frame too short for
        // its header and a foreign mask all end up as a failed packet check.
        if (data != nullptr && maskMatches && !sequenceAgrees) {
            status->SetPacketState(CTelemetryStatus::kPacketSequenceInvalid);
            status->SetMessage("Sequence invalid.");
        } else {
            status->SetPacketState(CTelemetryStatus::kPacketCheckFailed);
            std::uint16_t received = 0;
            std::uint16_t computed = 0;
            if ((m_debugMask & 0x03) && !m_telemetryPacket.CheckTelemetryCrc(&received, &computed) &&
                received != computed) {
                std::snprintf(text, sizeof text, "Checksum Invalid pkt=%d,cal=%d", received, computed);
                status->SetMessage(text);
            } else {
                status->SetMessage("Checksum invalid.");
            }
        }
        if (m_debugMask & 0x05) {
            WriteTextToTelemetryFile(status->GetMessage().c_str());
            WriteTextToTelemetryFile("\r\n");
        }
        // Until the profile is sent, a bad frame restarts the channels' tracking: sequence and
        // first sample go back to -1 and the period to 0. Channels marked -2 keep their state, and
        // a single one of them also keeps the transmitter's first sequence number.
        if (!track.profileSent) {
            bool held = false;
            for (size_t i = 0; i < m_channelSequences.size(); ++i) {
                if (m_channelSequences[i] == -2) {
                    held = true;
                    continue;
                }
                m_channelSequences[i] = -1;
                if (i < m_channelFirstSamples.size())
                    m_channelFirstSamples[i] = -1;
                if (i < m_channelPeriods.size())
                    m_channelPeriods[i] = 0;
            }
            if (!held)
                track.firstSequenceId = 0;
        }
    }
    // Zero stands for not set, both at the start and after the reset above, so the next accepted
    // frame supplies the number.
    if (accepted && track.firstSequenceId == 0)
        track.firstSequenceId = sequence;
    if (data != nullptr)
        status->SetStatusWord(Vek21Read16(data + 28, 0));
    if (accepted && !m_bConverted) {
        const int code = track.batteryCode;
        // A code with its top bit set is negative: 0xFFFF becomes -1, while 0x0BB8 stays 3000.
        status->SetBatteryLevel(code & 0x8000 ? static_cast<std::int16_t>(code) : code);
    }
    // Accepted and rejected frames are both reported, and only here at the end, when the reading
    // count, status word and battery level are up to date.
    if (StatusMonitor() != nullptr) {
        track.readingCount = packet != nullptr ? packet->m_Readings.GetReadingCount() : 0;
        track.changed = m_bRax21TelemetrySeen ? 2 : 3;
        ReportStatusToMonitor(status);
    }
    return produced;
}

void CVek21Protocol::ReportTelemetryEvent(CTelemetryStatus* status, int event, std::uint16_t statusWord, bool named)
{
    CCommsLayer* layer = m_pSupervisor != nullptr ? m_pSupervisor->GetCommsLayer() : nullptr;
    CLogger* logger = layer != nullptr ? layer->GetLogger() : nullptr;
    if (logger == nullptr)
        return;
    // The event starts at the wall-clock start plus the seconds since the
    // transmitter's first frame.
    const double seconds =
        std::round(static_cast<double>(m_lastArrivalTick - static_cast<DWORD>(status->GetStartTime().GetMilliseconds())) /
                   1000.0);
    COleDateTime start = status->GetFirstPacketDate();
    start += COleDateTimeSpan(0, 0, 0, static_cast<int>(seconds));
    logger->ReportRunStart(event, nullptr, &start, nullptr);
    if ((statusWord & 0x800) || named)
        ReportTransmitterAttributes(status->Track());
    CProbeProfile probes;
    const unsigned char* header = m_telemetryPacket.GetTelemetryData(1);
    if (ProbeProfileFromTelemetry(header, &probes)) {
        // The profile names how many channels each of the four modules has.
        probes.ClearGroupCounts();
        for (int m = 0; m < 4; ++m)
            probes.AddGroupCount(header[7 + 2 * m]);
        // Every channel the frame carries is sampled at the frame's
        // interval: the live run's time base comes from it.
        CSampleProfile sample;
        // The lower bound of 0 keeps a negative code from turning into a large one in the 16-bit
        // cast. If the period comes out as 0, the sample profile is reported without intervals.
        const long long intervalMs =
            Vek21PeriodMilliseconds(static_cast<std::uint16_t>(std::max(0, status->Track().lastIntervalCode)));
        if (intervalMs > 0) {
            CProbeSampleIntervals intervals;
            for (int p = 0; p < probes.GetProbeCount(); ++p)
                intervals.AddInterval(CSampleInterval(CMilliseconds(intervalMs), 0, CMilliseconds()));
            sample.AddProbeSampleIntervals(intervals);
        }
        if (CLoggerStatusMonitor* monitor = StatusMonitor())
            monitor->ReportProfiles(&sample, &probes);
    }
}

void CVek21Protocol::ReportTransmitterAttributes(const STransmitterTrack& track)
{
    // The attributes are the protocol's one record: with several
    // transmitters each report names the logger it is about.
    if (track.loggerType != 0) {
        m_attributes.SetLoggerType(track.loggerType);
        char serial[16];
        std::snprintf(serial, sizeof serial, "%lu", static_cast<unsigned long>(track.serialNumber));
        m_attributes.SetIdentityString(CString(serial), 0);
    }
    CCommsLayer* layer = m_pSupervisor != nullptr ? m_pSupervisor->GetCommsLayer() : nullptr;
    if (CLogger* logger = layer != nullptr ? layer->GetLogger() : nullptr)
        logger->ReportAttributesAndTrigger(&m_attributes, nullptr);
}

int CVek21Protocol::LoggerDataToPacketData(std::uint64_t mask, const std::uint16_t* readings, int count,
                                           CLoggerDataPacket* packet)
{
    // Nothing is added to the packet in these cases, and the 0 returned becomes the result of the
    // read.
    if (readings == nullptr || count <= 0 || packet == nullptr)
        return 0;
    if (m_telemetryMode > 3)
        return 0;
    DebugTrace("CVek21Protocol::LoggerDataToPacketData - @ start PacketHeader has %ld readings\n",
               static_cast<long>(packet->m_Readings.GetReadingCount()));
    // The kind of each channel from the frame's modules.
    int kinds[64] = {};
    const unsigned char* data = m_telemetryPacket.GetTelemetryData(1);
    int channel = 0;
    // The four modules lie in bytes 6 to 13 as pairs of type and channel count, hence the 14
    // bytes. Channels beyond the modules keep kind 0.
    if (data != nullptr && m_telemetryPacket.GetAvailableDataLength() >= 14) {
        for (int m = 0; m < 4; ++m) {
            const int type = data[6 + 2 * m];
            // A humidity module's channels alternate, starting with kind 2: four channels get the
            // kinds 2, type, 2, type.
            for (int k = 0; k < data[7 + 2 * m] && channel < 64; ++k)
                kinds[channel++] = Vek21IsHumidityModule(type) && k % 2 == 0 ? 2 : type;
        }
    }
    if (m_bInternalChannel && channel < 64 && kinds[channel] == 0)
        kinds[channel] = 2;
    _SParallelDataMask sample;
    int used = 0;
    // Readings are used up in the order of the set bits. Mask 1011 in binary gives the first
    // reading to channel 0, the second to 1 and the third to 3, so kinds goes by the bit and
    // readings by the running count.
    for (int bit = 0; bit < 64 && used < count; ++bit) {
        if (!((mask >> bit) & 1U))
            continue;
        const int index = packet->m_Readings.AddReading(Vek21ConvertChannelValue(readings[used++], kinds[bit], 0));
        sample.SetProbe(bit, static_cast<std::int16_t>(index));
    }
    // A mismatch between the mask and the number of readings is only traced; the pairs that were
    // made stay in the sample.
    if (used < count || std::popcount(mask) > used)
        DebugTrace("CVek21Protocol::LoggerDataToPacketData:Data left over!\n");
    packet->m_Header.m_ParallelData.push_back(sample);
    DebugTrace("CVek21Protocol::LoggerDataToPacketData - @ end PacketHeader has %ld radings\n",
               static_cast<long>(packet->m_Readings.GetReadingCount()));
    return used > 0 ? 1 : 0;
}

// The mask is that of the frame now in m_telemetryPacket, with the internal channel's bit added as
// in ProcessTelemetryFrame. The count is the sum of the modules' channels, not the number of mask
// bits. Without a complete header and mask, both results are 0.
std::uint64_t CVek21Protocol::GetTelemetryChannelMask(long /*sequence*/, int* channels)
{
    if (channels != nullptr)
        *channels = 0;
    const unsigned char* data = m_telemetryPacket.GetTelemetryData(1);
    const bool shortFrame = m_telemetryPacket.IsShortFrame();
    if (data == nullptr ||
        m_telemetryPacket.GetAvailableDataLength() < (shortFrame ? kVek21ShortValuesOffset : kVek21LongValuesOffset))
        return 0;
    std::uint64_t mask = Vek21FrameMask(data, shortFrame);
    int count = 0;
    for (int m = 0; m < 4; ++m)
        count += data[7 + 2 * m];
    if (m_bInternalChannel && count < 64) {
        mask |= std::uint64_t{1} << count;
        ++count;
    }
    if (channels != nullptr)
        *channels = count;
    return mask;
}

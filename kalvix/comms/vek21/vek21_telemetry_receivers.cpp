// 21-series radio receivers and transmitter statuses: the receiver list
// ("RXQY"), each receiver's configuration ("RXCF") and signal strength
// ("RXSS"), the Rax21 module's status ("RAST"), interval ("RAIL") and
// EEPROM settings, and the per-transmitter telemetry statuses with their
// sequence bookkeeping. Every reply is checked to hold what is read from
// it.
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/comms/protocol/packet_checks.h"
#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace {

constexpr int kVek21ReceiverSlots = 10;
constexpr int kVek21ReceiverListLength = 3 * kVek21ReceiverSlots;
constexpr int kVek21ReceiverPauseMs = 50;
constexpr int kVek21ReceiverConfigLength = 12;
constexpr int kVek21Rax21StatusLength = 8;
constexpr int kVek21Rax21IntervalLength = 3;

std::uint32_t Vek21Read32Le(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(Vek21Read16(bytes, 0)) |
           (static_cast<std::uint32_t>(Vek21Read16(bytes + 2, 0)) << 16);
}

}  // namespace

// ---- receivers

int CVek21Protocol::ExchangeReceiverCommand(const char* name, const std::string& data, CVek21Response* response)
{
    return ExchangeSimple(name, 'R', data, response);
}

int CVek21Protocol::GetReceiverConfiguration(CRadioReceiver* receiver, int number, int full, int raw, int delayMs)
{
    if (receiver == nullptr)
        return 0;
    bool read = false;
    for (int attempt = 0; attempt < 4 && !read; ++attempt) {
        CVek21Response response;
        const std::string request(1, static_cast<char>(number));
        if (!ExchangeReceiverCommand("RXCF", request, &response) ||
            response.GetDataLength() < kVek21ReceiverConfigLength) {
            Sleep(kVek21ReceiverPauseMs);
            continue;
        }
        const unsigned char* reply = response.GetData();
        if ((reply[0] & 0x7F) != (number & 0x7F))
            continue;  // another receiver's answer: ask again at once
        receiver->m_byIndex = static_cast<unsigned char>(reply[0] & 0x7F);
        receiver->m_nReceiverId = static_cast<std::int16_t>(Vek21Read16(reply + 1, 0));
        receiver->SetBand(reply[3]);
        receiver->m_byConfig4 = reply[4];
        receiver->m_byConfig5 = reply[5];
        receiver->SetModuleValue(reply[8]);
        receiver->m_byRssi = reply[9];
        receiver->m_byConfig11 = reply[11];
        receiver->m_bConfigured = 1;
        read = true;
    }
    if (!read)
        return 0;
    if (receiver->m_bMaster) {
        int value = 0;
        Sleep(static_cast<DWORD>(delayMs));
        if (!GetRax21MaxChannels(&value, receiver, delayMs)) {
            DebugTrace("CVek21Protocol::GetReceiverConfiguration() GetRax21MaxChannels() call failed.\n");
            return 0;
        }
        receiver->SetMaxChannels(value);
        Sleep(static_cast<DWORD>(delayMs));
        if (!GetRax21NarrowBandBitMask(&value, receiver, delayMs)) {
            DebugTrace("CVek21Protocol::GetReceiverConfiguration() GetRax21NarrowBandBitMask() call failed.\n");
            return 0;
        }
        receiver->SetNarrowBandMask(static_cast<unsigned char>(value));
    }
    const int channel = receiver->GetBand();
    if (full && channel >= 30 && channel <= 39) {
        for (int attempt = 0;; ++attempt) {
            if (attempt == 4)
                return 0;
            Sleep(static_cast<DWORD>(delayMs));
            double frequency = 0;
            double step = 0;
            if (GetRax21ROWFrequency(&frequency, &step, receiver, raw, delayMs)) {
                receiver->SetBaseFrequency(frequency);
                receiver->SetFrequencyOffset(step);
                break;
            }
        }
    }
    return 1;
}

int CVek21Protocol::GetRadioReceivers(std::vector<CRadioReceiver>* receivers, int full, int raw, int delayMs)
{
    if (receivers == nullptr)
        return 0;
    receivers->clear();
    if (CLowLevelComms* transport = FirstTransport())
        transport->Purge(0);
    CVek21Response response;
    if (!ExchangeReceiverCommand("RXQY", "", &response) || response.GetDataLength() < kVek21ReceiverListLength)
        return 0;
    const unsigned char* slots = response.GetData();
    int result = 1;
    for (int i = 0; i < kVek21ReceiverSlots; ++i) {
        const unsigned char slot = slots[3 * i];
        const std::uint16_t id = Vek21Read16(slots + 3 * i + 1, 0);
        if (!(slot & 0x80) || id == 0)
            continue;
        CRadioReceiver receiver;
        receiver.m_byIndex = static_cast<unsigned char>(slot & 0x7F);
        receiver.m_nReceiverId = static_cast<std::int16_t>(id);
        receiver.m_bMaster = receiver.m_byIndex == 1 ? 1 : 0;
        result = GetReceiverConfiguration(&receiver, receiver.m_byIndex, full ? receiver.m_bMaster : 1, raw, delayMs);
        if (result)
            receivers->push_back(receiver);
        Sleep(kVek21ReceiverPauseMs);
    }
    return result;
}

int CVek21Protocol::GetReceiverSignalStrength(int number, int* strength)
{
    CVek21Response response;
    if (!ExchangeReceiverCommand("RXSS", std::string(1, static_cast<char>(number)), &response) ||
        response.GetDataLength() != 2)
        return 0;
    if (strength != nullptr)
        *strength = response.GetData()[1];
    return 1;
}

int CVek21Protocol::GetReceiverSignalStrengths(std::vector<CRadioReceiver>* receivers)
{
    if (receivers == nullptr)
        return 0;
    if (CLowLevelComms* transport = FirstTransport())
        transport->Purge(0);
    int result = 0;
    for (size_t i = 0; i < receivers->size(); ++i) {
        if (i > 0)
            Sleep(kVek21ReceiverPauseMs);
        CRadioReceiver& receiver = (*receivers)[i];
        int strength = 0;
        result = GetReceiverSignalStrength(receiver.m_byIndex, &strength);
        if (result)
            receiver.m_byRssi = static_cast<unsigned char>(strength);
    }
    return result;
}

int CVek21Protocol::QueryReceivers(int* mean, std::vector<CRadioReceiver>* receivers)
{
    int sum = 0;
    int answers = 0;
    const auto ask = [&](int number) {
        int strength = 0;
        if (GetReceiverSignalStrength(number, &strength)) {
            sum += strength;
            ++answers;
        }
        Sleep(kVek21ReceiverPauseMs);
    };
    int listed = 1;
    if (receivers != nullptr) {
        for (const CRadioReceiver& receiver : *receivers)
            ask(receiver.m_byIndex);
    } else {
        if (CLowLevelComms* transport = FirstTransport())
            transport->Purge(0);
        CVek21Response response;
        listed = ExchangeReceiverCommand("RXQY", "", &response) && response.GetDataLength() >= kVek21ReceiverListLength
                     ? 1
                     : 0;
        if (!listed)
            return 0;
        const unsigned char* slots = response.GetData();
        for (int i = 0; i < kVek21ReceiverSlots; ++i)
            if (slots[3 * i] != 0 && Vek21Read16(slots + 3 * i + 1, 0) != 0)
                ask(slots[3 * i]);
    }
    if (answers == 0)
        return receivers != nullptr ? 0 : listed;
    if (mean != nullptr)
        *mean = static_cast<int>(std::lround(static_cast<double>(sum) / answers));
    return 1;
}

// ---- the Rax21 module

int CVek21Protocol::ReadRax21Status(int* channel, BYTE* status)
{
    for (int attempt = 0; attempt < 7; ++attempt) {
        if (attempt > 0)
            Sleep(kVek21ReceiverPauseMs);
        CVek21Response response;
        if (!ExchangeReceiverCommand("RAST", "", &response) || response.GetDataLength() < kVek21Rax21StatusLength)
            continue;
        const unsigned char* reply = response.GetData();
        const int value = Vek21Read16(reply + 6, 1) >> 4;
        if (value < 6 || value > 184 || reply[5] >= 40)
            continue;
        if (channel != nullptr)
            *channel = reply[5];
        if (status != nullptr)
            *status = reply[3];
        return 1;
    }
    return 0;
}

int CVek21Protocol::ReadRax21Settings(int* interval, int* mode)
{
    CVek21Response response;
    if (!ExchangeReceiverCommand("RAIL", "", &response) || response.GetDataLength() < kVek21Rax21IntervalLength)
        return 0;
    if (interval != nullptr)
        *interval = static_cast<int>(Vek21ParseDecimal(response.GetData(), 2));
    if (mode != nullptr)
        *mode = static_cast<int>(Vek21ParseDecimal(response.GetData() + 2, 1));
    return 1;
}

int CVek21Protocol::GetRax21MaxChannels(int* value, CRadioReceiver* receiver, int delayMs)
{
    return ReadReceiverSetting(31, value, receiver, delayMs);
}

int CVek21Protocol::GetRax21NarrowBandBitMask(int* value, CRadioReceiver* receiver, int delayMs)
{
    return ReadReceiverSetting(26, value, receiver, delayMs);
}

int CVek21Protocol::ReadReceiverSetting(unsigned char address, int* value, CRadioReceiver* receiver, int delayMs)
{
    unsigned char byte = 0;
    const unsigned char bank = receiver != nullptr ? receiver->m_byIndex : 255;
    if (value == nullptr || !ReadRax21EEPROMByteVerified(address, &byte, bank, delayMs))
        return 0;
    *value = byte;
    return 1;
}

int CVek21Protocol::ReadRax21SecureBlock(std::vector<unsigned short>* table, CRadioReceiver* receiver, int delayMs)
{
    constexpr int kAddresses = 256;
    constexpr unsigned short kUnreadable = 0x7FFF;
    if (table == nullptr)
        return 0;
    try {
        table->assign(kAddresses, kUnreadable);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    const unsigned char bank = receiver != nullptr ? receiver->m_byIndex : 255;
    const DWORD pause = static_cast<DWORD>(std::max(delayMs, 0));
    for (int address = 0; address < kAddresses; ++address) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (attempt > 0)
                Sleep(3 * pause);
            unsigned char byte = 0;
            if (ReadRax21EEPROMByteVerified(static_cast<unsigned char>(address), &byte, bank, delayMs)) {
                (*table)[static_cast<size_t>(address)] = byte;
                break;
            }
        }
        Sleep(pause);
    }
    return kAddresses;
}

int CVek21Protocol::GetRax21ROWFrequency(double* frequency, double* step, CRadioReceiver* receiver, int raw,
                                         int delayMs)
{
    if (frequency == nullptr || step == nullptr)
        return 0;
    *frequency = 0;
    *step = 0;
    const unsigned char bank = receiver != nullptr ? receiver->m_byIndex : 255;
    unsigned char region = 0;
    if (!ReadRax21EEPROMByteVerified(243, &region, bank, delayMs)) {
        DebugTrace("CVek21Protocol::GetRax21ROWFrequency() 1st ReadRax21EEPROM() failed.\n");
        return 0;
    }
    if (region != 0) {
        DebugTrace("CVek21Protocol::GetRax21ROWFrequency() non-zero means not ROW so dont bother reading the rest.\n");
        return 1;
    }
    unsigned char bytes[4] = {255, 0, 0, 0};
    Sleep(static_cast<DWORD>(delayMs));
    if (!ReadRax21EEPROMBlock(240, bytes, 4, bank, delayMs)) {
        DebugTrace("CVek21Protocol::GetRax21ROWFrequency() 2cnd ReadRax21EEPROMSecure() failed.\n");
        return 0;
    }
    if (Vek21Read32Le(bytes) == 255) {
        DebugTrace("CVek21Protocol::GetRax21ROWFrequency() dwValue == 0xFF.\n");
        return 0;
    }
    Sleep(static_cast<DWORD>(delayMs));
    if (!ReadRax21EEPROMBlock(248, bytes, 4, bank, delayMs)) {
        DebugTrace("CVek21Protocol::GetRax21ROWFrequency() 3rd ReadRax21EEPROMSecure() failed.\n");
        return 0;
    }
    const std::uint32_t hertz = Vek21Read32Le(bytes);
    if (!raw && (hertz == 0 || hertz % 100 != 0)) {
        DebugTrace("CVek21Protocol::GetRax21ROWFrequency() returned invalid frequency value.\n");
        return 0;
    }
    *frequency = hertz / 1000000.0;
    Sleep(static_cast<DWORD>(delayMs));
    if (!ReadRax21EEPROMBlock(252, bytes, 4, bank, delayMs)) {
        DebugTrace("CVek21Protocol::GetRax21ROWFrequency() 4th ReadRax21EEPROMSecure() failed.\n");
        return 0;
    }
    const std::uint32_t spacing = Vek21Read32Le(bytes);
    if (raw || (spacing != 0 && spacing % 10 == 0)) {
        *step = spacing / 1000000.0;
        return 1;
    }
    DebugTrace("CVek21Protocol::GetRax21ROWFrequency() returned invalid step value.\n");
    return 0;
}

// ---- transmitter statuses

CTelemetryStatus* CVek21Protocol::GetTelemetryStatus(std::uint16_t transmitter, int create)
{
    if (m_telemetryStatuses.empty())
        m_telemetryStatuses.push_back(std::make_unique<CTelemetryStatus>());
    CTelemetryStatus* first = m_telemetryStatuses.front().get();
    if (transmitter == 0)
        return first;
    if (m_telemetryStatuses.size() == 1 && first->GetTransmitter() == 0) {
        first->SetTransmitter(transmitter);
        return first;
    }
    const int index = FindTelemetryStatus(transmitter);
    if (index >= 0)
        return m_telemetryStatuses[static_cast<size_t>(index)].get();
    if (!create)
        return first;
    auto status = std::make_unique<CTelemetryStatus>();
    status->SetTransmitter(transmitter);
    if (m_debugMask & 0x05) {
        char text[48];
        std::snprintf(text, sizeof text, "GetTelemetryStatus: Add tx=%d\r\n",
                      static_cast<int>(static_cast<std::uint16_t>((transmitter >> 8) | (transmitter << 8))));
        WriteTextToTelemetryFile(text);
    }
    m_telemetryStatuses.push_back(std::move(status));
    return m_telemetryStatuses.back().get();
}

int CVek21Protocol::FindTelemetryStatus(std::uint16_t transmitter) const
{
    for (size_t i = 0; i < m_telemetryStatuses.size(); ++i)
        if (m_telemetryStatuses[i]->IsTransmitter(transmitter))
            return static_cast<int>(i);
    return -1;
}

int CVek21Protocol::HandleSequenceState(long sequence, int* gap, int* duplicate, CTelemetryStatus* status)
{
    int localGap = 0;
    int localDuplicate = 0;
    int& gapFlag = gap != nullptr ? *gap : localGap;
    int& duplicateFlag = duplicate != nullptr ? *duplicate : localDuplicate;
    gapFlag = 0;
    duplicateFlag = 0;
    if (status == nullptr)
        return 1;
    long highest = status->GetLastSequence();
    const int number = static_cast<int>(sequence);
    STransmitterTrack& track = status->Track();
    // The silence is the time between the frames' arrivals, as the intake
    // took them off the line, never between their processing here: a
    // program behind with its queue takes frames that came apart all at
    // once, and a burst long after it came.
    const DWORD now = m_lastArrivalTick;
    const long long silentMs = static_cast<long long>(static_cast<DWORD>(now - static_cast<DWORD>(track.lastFrameTick)));
    // A logger heard again after a silence that counts its frames from
    // below the window (it started again, or was started anew on its
    // link): its numbers are taken afresh, and the time it was not heard is
    // a gap of the frames it would have sent, not readings run together.
    const long long intervalMs = track.lastIntervalCode > 0
                                     ? Vek21PeriodMilliseconds(static_cast<std::uint16_t>(track.lastIntervalCode))
                                     : 0;
    if (highest >= 0 && intervalMs > 0 && track.lastFrameTick != 0 && !status->IsSequenceInWindow(sequence) &&
        silentMs > 2 * intervalMs) {
        const long unheard = static_cast<long>((silentMs + intervalMs / 2) / intervalMs) - 1;
        status->RestartSequence();
        if (unheard > 0) {
            status->AddMissedPackets(unheard);
            track.lostTotal += unheard;
            track.frameCount += unheard;
            m_missedTelemetryPackets = unheard;
            m_nextTelemetrySequence = highest + 1;
            if (m_firstMissedSequence < 0)
                m_firstMissedSequence = highest + 1;
            gapFlag = 1;
        }
        highest = -1;
    }
    bool fresh = true;
    if (highest >= 0) {
        if (!m_bRax21TelemetrySeen) {
            if (sequence < highest)
                return 0;  // an old frame: dropped
            fresh = sequence > highest;
        } else {
            fresh = status->IsNewSequence(number);
        }
        if (fresh && sequence > highest + 1) {
            const long missed = sequence - highest - 1;
            status->AddMissedPackets(missed);
            status->Track().lostTotal += missed;
            status->Track().frameCount += missed;
            m_missedTelemetryPackets = missed;
            m_nextTelemetrySequence = highest + 1;
            if (m_firstMissedSequence < 0)
                m_firstMissedSequence = highest + 1;
            gapFlag = 1;
        }
    }
    if (!fresh) {
        duplicateFlag = 1;
        status->SetGap(0);
        return 1;
    }
    status->SetSequenceGap(number);
    status->MarkSequence(number);
    if (status->GetSequenceGap() < 0) {
        // A late frame below the highest seen fills a hole.
        status->RemoveMissedPackets(1);
        status->AddLatePackets(1);
    }
    status->CountReceivedPackets(1);
    ++track.frameCount;
    track.lastFrameTick = now;
    return 1;
}

int CVek21Protocol::ReportTelemetryState(int flags, CTelemetryStatus* status)
{
    if (status == nullptr)
        return 0;
    int state = 0;
    if ((flags & 0x1000) && (flags & 0x4))
        state = 2;
    else if ((flags & 0x100) && (flags & 0x4))
        state = 7;
    else if ((flags & 0x8) && (flags & 0x4))
        state = 1;
    status->SetLoggerStatus(state);
    ReportStatusToMonitor(status);
    return 1;
}

int CVek21Protocol::GetNumberOfMissedTelemetryPackets(CPacketData* data, CPacketHeader* header)
{
    // The layer hands on as many filler packets as this returns: one
    // packet holds a sample per missed frame.
    if (m_missedTelemetryPackets <= 0 || m_telemetryMode < 1 || m_telemetryMode > 3)
        return 0;
    DebugTrace("CVek21Protocol::GetNumberOfMissedTelemetryPackets - Number of missed packets = %d\n",
               static_cast<int>(m_missedTelemetryPackets));
    if (header != nullptr) {
        header->SetReadingLayout(CPacketHeader::kLayoutParallel);
        header->SetHeaderCode1(0);
        header->SetHeaderCode2(1);
        header->SetScope(1);
        header->SetProbe(0);
    }
    if (data != nullptr)
        data->SetPacketKind(3);
    int channels = 0;
    for (long i = 0; i < m_missedTelemetryPackets; ++i) {
        const std::uint64_t mask = GetTelemetryChannelMask(m_nextTelemetrySequence, &channels);
        _SParallelDataMask sample;
        for (int bit = 0; bit < 64 && data != nullptr; ++bit)
            if ((mask >> bit) & 1U)
                sample.SetProbe(bit, static_cast<std::int16_t>(data->AddReading(kTelemetryFillerReading)));
        if (header != nullptr)
            header->m_ParallelData.push_back(sample);
        ++m_nextTelemetrySequence;
    }
    m_missedTelemetryPackets = 0;
    return 1;
}

void CVek21Protocol::ResetChannelTables(int count)
{
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    m_channelSequences.assign(n, -1);
    m_channelFirstSamples.assign(n, -1);
    m_channelPeriods.assign(n, 0);
}

int CVek21Protocol::ProbeProfileFromTelemetry(const unsigned char* data, CProbeProfile* profile)
{
    if (data == nullptr || profile == nullptr)
        return 0;
    profile->RemoveAllProbes();
    int channels = 0;
    for (int m = 0; m < 4; ++m) {
        const int type = data[6 + 2 * m];
        if (type == 0 || type == 127)
            continue;
        for (int k = 0; k < data[7 + 2 * m]; ++k) {
            CProbe probe;
            probe.SetMeasurementType(MeasurementTypeOfSensor(type));
            probe.SetProbeType(ProbeTypeOfChannelType(type));
            probe.SetVariant(3);
            profile->AddProbe(probe);
            ++channels;
        }
    }
    if (m_bInternalChannel) {
        CProbe probe;
        probe.SetMeasurementType(0);
        probe.SetProbeType(7);
        probe.SetVariant(0);
        probe.SetIntervalMaskBit(0, 1);
        profile->AddProbe(probe);
    }
    profile->SetProfileFlag(data[5] & 0x0F);
    return channels > 0 ? 1 : 0;
}

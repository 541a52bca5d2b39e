// The radio telemetry module's EEPROM, one byte a command, and the radio
// receivers on the logger's link. Refusal 14 (the module is busy) is asked
// again; every read is verified by a second (or third) agreeing read.
#include "kalvixcomms/comms_manager.h"
#include "kalvixcomms/wire_fields.h"

#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/vek21/vek21_packet.h"
#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvix/logger/rax21.h"
#include "kalvixcomms/service_utilities.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace kalvixcomms {

namespace {

constexpr int kEepromCommands = 5;
constexpr int kBusyRefusal = 14;
constexpr int kBusyPauseMs = 100;
constexpr int kAddressFlags = 20;
constexpr int kAddressOptions = 26;
constexpr int kAddressPlanMode = 30;
constexpr int kAddressPower = 31;
constexpr int kAddressLocation = 32;
constexpr int kAddressFrequencies = 240;
constexpr int kModulePauseMs = 20;
constexpr int kReceiverSlots = 10;
constexpr int kReceiverPauseMs = 50;

bool IsOwnPlan(int location)
{
    return location >= 30 && location <= 39;
}

bool IsBusyRefusal(CVek21Response& answer)
{
    return answer.GetStatus() == 'N' && answer.GetData() != nullptr &&
           Vek21ParseDecimal(answer.GetData(), 3) == kBusyRefusal;
}

}  // namespace

BOOL CCommsManager::ExchangeEeprom(char kind, int address, const std::uint8_t* value, int channel,
                                   std::uint8_t* answered)
{
    const bool module = channel == kModuleChannel;
    std::string data;
    if (!module)
        data.push_back(static_cast<char>(channel | 0x80));
    data.push_back(static_cast<char>(address));
    if (value != nullptr)
        data.push_back(static_cast<char>(*value));
    const long valueAt = module ? 1 : 2;
    for (int sent = 0; sent < kEepromCommands; ++sent) {
        CVek21Response answer;
        if (!Exchange(module ? "REZU" : "RXEE", kind, data, answer, FALSE))
            return FALSE;
        if (answer.GetStatus() == 'A') {
            if (answer.GetData() == nullptr || answer.GetDataLength() <= valueAt)
                return FALSE;
            *answered = answer.GetData()[valueAt];
            return TRUE;
        }
        if (!IsBusyRefusal(answer))
            return FALSE;
        Sleep(kBusyPauseMs);
    }
    return FALSE;
}

BOOL CCommsManager::ReadRax21EEPROMSingleByte(int address, std::uint8_t* value, int channel)
{
    if (value == nullptr)
        return FALSE;
    *value = 0xFF;
    return ExchangeEeprom('R', address, nullptr, channel, value);
}

BOOL CCommsManager::WriteRax21EEPROMSingleByte(int address, std::uint8_t value, int channel)
{
    std::uint8_t echoed = 0;
    return ExchangeEeprom('W', address, &value, channel, &echoed) && echoed == value ? TRUE : FALSE;
}

BOOL CCommsManager::ReadRax21EEPROMByte(int address, std::uint8_t* value, int channel, int pauseMs)
{
    if (value == nullptr)
        return FALSE;
    *value = 0;
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    const BOOL firstRead = ReadRax21EEPROMSingleByte(address, &first, channel);
    Sleep(static_cast<DWORD>(std::max(pauseMs, 0)));
    const BOOL secondRead = ReadRax21EEPROMSingleByte(address, &second, channel);
    if (firstRead && secondRead && first == second) {
        *value = first;
        return TRUE;
    }
    if (!firstRead && !secondRead)
        return FALSE;
    Sleep(static_cast<DWORD>(std::max(pauseMs, 0)));
    std::uint8_t third = 0;
    if (!ReadRax21EEPROMSingleByte(address, &third, channel))
        return FALSE;
    if ((firstRead && third == first) || (secondRead && third == second)) {
        *value = third;
        return TRUE;
    }
    return FALSE;
}

namespace {

// Runs one byte's operation for count consecutive addresses, pauseMs
// apart; reaching address 255 before the last byte, or the first failure,
// fails the whole.
bool ForEachEepromAddress(int address, int count, int pauseMs, const std::function<bool(int at, int index)>& each)
{
    int at = address & 0xFF;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (at == 255)
                return false;
            ++at;
            Sleep(static_cast<DWORD>(std::max(pauseMs, 0)));
        }
        if (!each(at, i))
            return false;
    }
    return true;
}

}  // namespace

BOOL CCommsManager::ReadRax21EEPROMBytes(int address, std::uint8_t* values, int count, int channel, int pauseMs)
{
    if (count < 1)
        return TRUE;
    if (values == nullptr)
        return FALSE;
    return ForEachEepromAddress(address, count, pauseMs, [&](int at, int i) {
        return ReadRax21EEPROMByte(at, values + i, channel, pauseMs) != 0;
    }) ? TRUE : FALSE;
}

BOOL CCommsManager::WriteRax21EEPROMBytes(int address, const std::uint8_t* values, int count, int channel,
                                          int pauseMs)
{
    if (values == nullptr || count < 1)
        return TRUE;
    return ForEachEepromAddress(address, count, pauseMs, [&](int at, int i) {
        return WriteRax21EEPROMSingleByte(at, values[i], channel) != 0;
    }) ? TRUE : FALSE;
}

BOOL CCommsManager::ReadRax21Frequencies(double* first, double* second, int channel, int pauseMs)
{
    if (first == nullptr || second == nullptr)
        return FALSE;
    *first = 0;
    *second = 0;
    std::uint8_t marker = 0;
    if (!ReadRax21EEPROMByte(kAddressFrequencies + 3, &marker, channel, pauseMs))
        return FALSE;
    if (marker != 0)
        return TRUE;
    std::uint8_t bytes[4] = {0xFF, 0, 0, 0};
    Sleep(static_cast<DWORD>(std::max(pauseMs, 0)));
    if (!ReadRax21EEPROMBytes(kAddressFrequencies, bytes, 4, channel, pauseMs) || ReadLe32(bytes) == 255)
        return FALSE;
    Sleep(static_cast<DWORD>(std::max(pauseMs, 0)));
    if (!ReadRax21EEPROMBytes(kAddressFrequencies + 8, bytes, 4, channel, pauseMs))
        return FALSE;
    *first = ReadLe32(bytes) / 1000000.0;
    Sleep(static_cast<DWORD>(std::max(pauseMs, 0)));
    if (!ReadRax21EEPROMBytes(kAddressFrequencies + 12, bytes, 4, channel, pauseMs))
        return FALSE;
    *second = ReadLe32(bytes) / 1000000.0;
    return TRUE;
}

BOOL CCommsManager::ReadRax21Configuration(CRax21** module, BOOL full)
{
    if (!m_transport || module == nullptr)
        return FALSE;
    SLoggerDetails details;
    if (!GetLoggerDetails(&details) || !details.HasRadioModule())
        return FALSE;
    std::uint8_t value = 0;
    if (!ReadRax21EEPROMByte(kAddressLocation, &value, kModuleChannel, kModulePauseMs))
        return FALSE;
    if (*module == nullptr)
        *module = new CRax21();
    CRax21& record = **module;
    record.m_nChannel = value;
    if (!full)
        return TRUE;
    Sleep(kModulePauseMs);
    const BOOL power = ReadRax21EEPROMByte(kAddressPower, &value, kModuleChannel, kModulePauseMs);
    record.SetChannelCount(power ? std::min<int>(value, 10) : 0);
    if (!power)
        return FALSE;
    Sleep(kModulePauseMs);
    if (!ReadRax21EEPROMByte(kAddressOptions, &value, kModuleChannel, kModulePauseMs))
        return FALSE;
    record.m_nBandMask = value;
    Sleep(kModulePauseMs);
    return ReadRax21Frequencies(&record.m_dBaseFrequency, &record.m_dChannelSpacing, kModuleChannel,
                                kModulePauseMs);
}

void CCommsManager::BuildFrequencyBlock(double baseMHz, double offsetMHz, std::uint8_t block[16])
{
    const auto hertz = [](double megahertz) {
        return static_cast<std::uint32_t>(RoundToFourDecimals(megahertz) * 1000000.0 + 0.5);
    };
    const std::uint32_t f1 = hertz(baseMHz);
    const std::uint32_t f2 = hertz(offsetMHz);
    WriteLe32(block, static_cast<std::uint32_t>((2ULL * f1 - 11059200ULL) / 225ULL));
    WriteLe16(block + 4, static_cast<std::uint16_t>((2ULL * (16ULL * f2) + 112ULL) / 225ULL));
    const float scaled = static_cast<float>(f1 / 1000000.0 * 100.0);
    WriteLe16(block + 6, static_cast<std::uint16_t>((2ULL * static_cast<std::uint64_t>(scaled) + 112ULL) / 225ULL));
    WriteLe32(block + 8, f1);
    WriteLe32(block + 12, f2);
}

BOOL CCommsManager::WriteRax21Configuration(CRax21** module, int channel)
{
    if (!m_transport || module == nullptr || *module == nullptr)
        return FALSE;
    CRax21& record = **module;
    const int location = record.m_nChannel;
    Sleep(kModulePauseMs);
    if (!WriteRax21EEPROMSingleByte(kAddressLocation, 0, channel))
        return FALSE;
    Sleep(kModulePauseMs);
    if (!WriteRax21EEPROMSingleByte(kAddressLocation, static_cast<std::uint8_t>(location), channel))
        return FALSE;
    if (channel == kModuleChannel) {
        Sleep(kModulePauseMs);
        std::uint8_t flags = 0;
        if (!ReadRax21EEPROMByte(kAddressFlags, &flags, channel, kModulePauseMs))
            return FALSE;
        flags = static_cast<std::uint8_t>(location >= 10 ? flags | 0x10 : flags & ~0x10);
        if (!WriteRax21EEPROMSingleByte(kAddressFlags, flags, channel))
            return FALSE;
    }
    Sleep(kModulePauseMs);
    if (!WriteRax21EEPROMSingleByte(kAddressPower, record.m_nChannelCount, channel))
        return FALSE;
    if (!IsOwnPlan(location))
        return TRUE;
    const bool optionBit = (record.m_nBandMask & 0x08) != 0;
    Sleep(kModulePauseMs);
    if (!WriteRax21EEPROMSingleByte(kAddressPlanMode, optionBit ? 31 : 21, channel))
        return FALSE;
    Sleep(kModulePauseMs);
    std::uint8_t options = 0;
    if (!ReadRax21EEPROMByte(kAddressOptions, &options, channel, kModulePauseMs))
        return FALSE;
    options = static_cast<std::uint8_t>(optionBit ? options | 0x08 : options & ~0x08);
    if (!WriteRax21EEPROMSingleByte(kAddressOptions, options, channel))
        return FALSE;
    if (record.m_dBaseFrequency == 0.0 || record.m_dChannelSpacing == 0.0)
        return TRUE;
    std::uint8_t block[16] = {};
    BuildFrequencyBlock(record.m_dBaseFrequency, record.m_dChannelSpacing, block);
    Sleep(kModulePauseMs);
    return WriteRax21EEPROMBytes(kAddressFrequencies, block, 16, channel, kModulePauseMs);
}

BOOL CCommsManager::ReadRadioReceiver(CRadioReceiver* receiver, int channel, BOOL readFrequencies, int pauseMs)
{
    if (receiver == nullptr)
        return FALSE;
    bool read = false;
    for (int attempt = 0; attempt < 4 && !read; ++attempt) {
        CVek21Response answer;
        const std::string data(1, static_cast<char>(channel));
        if (!Exchange("RXCF", 'R', data, answer, TRUE) || answer.GetStatus() != 'A' ||
            answer.GetData() == nullptr || answer.GetDataLength() < 12) {
            Sleep(kReceiverPauseMs);
            continue;
        }
        const unsigned char* reply = answer.GetData();
        if ((reply[0] & 0x7F) != (channel & 0x7F))
            continue;
        receiver->m_byIndex = static_cast<unsigned char>(reply[0] & 0x7F);
        receiver->m_nReceiverId = static_cast<std::int16_t>(reply[1] | reply[2] << 8);
        receiver->m_byConfig4 = reply[4];
        receiver->m_byConfig5 = reply[5];
        receiver->m_byRssi = reply[9];
        receiver->m_byConfig11 = reply[11];
        receiver->SetModuleValue(reply[8]);
        receiver->m_bConfigured = 1;
        receiver->SetBand(reply[3]);
        read = true;
    }
    if (!read)
        return FALSE;
    if (receiver->m_bMaster) {
        std::uint8_t value = 0;
        Sleep(static_cast<DWORD>(std::max(pauseMs, 0)));
        if (!ReadRax21EEPROMByte(kAddressPower, &value, channel, pauseMs))
            return FALSE;
        receiver->SetMaxChannels(value);
        Sleep(static_cast<DWORD>(std::max(pauseMs, 0)));
        if (!ReadRax21EEPROMByte(kAddressOptions, &value, channel, pauseMs))
            return FALSE;
        receiver->SetNarrowBandMask(value);
    }
    if (readFrequencies && IsOwnPlan(receiver->GetBand())) {
        for (int attempt = 0;; ++attempt) {
            if (attempt == 4)
                return FALSE;
            Sleep(static_cast<DWORD>(std::max(pauseMs, 0)));
            double first = 0;
            double second = 0;
            if (ReadRax21Frequencies(&first, &second, channel, pauseMs)) {
                receiver->SetBaseFrequency(first);
                receiver->SetFrequencyOffset(second);
                break;
            }
        }
    }
    return TRUE;
}

BOOL CCommsManager::DetectRadioReceivers(std::vector<CRadioReceiver*>* receivers)
{
    if (receivers == nullptr || !IsConnected())
        return FALSE;
    receivers->clear();
    m_transport->Purge(0);
    CVek21Response answer;
    if (!Exchange("RXQY", 'R', std::string(), answer, TRUE) || answer.GetStatus() != 'A')
        return FALSE;
    if (answer.GetData() == nullptr || answer.GetDataLength() == 0)
        return TRUE;
    if (answer.GetDataLength() < 3 * kReceiverSlots)
        return FALSE;
    const unsigned char* slots = answer.GetData();
    BOOL result = TRUE;
    for (int i = 0; i < kReceiverSlots; ++i) {
        const unsigned char slot = slots[3 * i];
        const int number = slots[3 * i + 1] | slots[3 * i + 2] << 8;
        if (!(slot & 0x80) || number == 0)
            continue;
        const int channel = slot & 0x7F;
        auto* receiver = new CRadioReceiver();
        receiver->m_nReceiverId = static_cast<std::int16_t>(number);
        receiver->m_bMaster = channel == 1 ? 1 : 0;
        result = ReadRadioReceiver(receiver, channel, receiver->m_bMaster, kModulePauseMs);
        if (result)
            receivers->push_back(receiver);
        else
            delete receiver;
        Sleep(kReceiverPauseMs);
    }
    return result;
}

}  // namespace kalvixcomms

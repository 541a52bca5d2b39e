#include "kalvix/comms/layer/radio_module_location.h"

#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/protocol/protocol_supervisor.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/rax21.h"
#include "platform/win/clock.h"

#include <cstdint>

namespace {

constexpr unsigned char kFlagsByte = 20;
constexpr unsigned char kNarrowBandByte = 26;
constexpr unsigned char kGroupModeByte = 30;
constexpr unsigned char kChannelCountByte = 31;
constexpr unsigned char kChannelByte = 32;
constexpr unsigned char kFrequencyBlock = 240;
constexpr unsigned char kOtherGroupsFlag = 0x10;
constexpr unsigned char kNarrowBandGroupBit = 8;
constexpr int kRadioModuleKind = 2;

void Put32(unsigned char* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

void Put16(unsigned char* at, std::uint16_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

bool IsNarrowBandChannel(unsigned char channel) { return channel >= 30 && channel <= 39; }

} // namespace

CVek21Protocol* RadioModuleProtocol(CLogger* logger)
{
    return logger != nullptr ? dynamic_cast<CVek21Protocol*>(logger->GetProtocol()) : nullptr;
}

void PauseBetweenModuleExchanges() { Sleep(kRadioModuleDelayMs); }

void BuildRadioFrequencyBlock(double baseMegahertz, double offsetMegahertz, unsigned char block[16])
{
    const std::uint32_t f = static_cast<std::uint32_t>(RoundToDecimals(baseMegahertz, 4) * 1000000.0);
    const double d = RoundToDecimals(offsetMegahertz, 4) * 1000000.0;
    const auto fs = static_cast<double>(static_cast<float>(f));
    Put32(block, (2u * f - 11059200u) / 225u);
    Put16(block + 4, static_cast<std::uint16_t>((2 * static_cast<std::int64_t>(d * 16) + 112) / 225));
    Put16(block + 6, static_cast<std::uint16_t>((2 * static_cast<std::int64_t>(fs / 1000000.0 * 100) + 112) / 225));
    Put32(block + 8, f);
    Put32(block + 12, static_cast<std::uint32_t>(d));
}

int ReadTransmitterRadioModule(CRax21** module, CLogger* logger)
{
    if (module == nullptr || logger == nullptr || logger->GetCommsLayer() == nullptr)
        return 0;
    CVek21Protocol* protocol = RadioModuleProtocol(logger);
    if (protocol == nullptr)
        return 0;
    CLoggerCapabilities capabilities;
    if (!logger->GetCommsLayer()->ReadCapabilities(&capabilities) ||
        capabilities.GetCommunicationCapabilities()->GetTelemetryKind() != kRadioModuleKind)
        return 0;
    unsigned char value = 0;
    if (!protocol->ReadRax21EEPROMByteVerified(kChannelByte, &value, kTransmitterModuleAddress, kRadioModuleDelayMs))
        return 0;
    if (*module == nullptr)
        *module = new CRax21;
    CRax21& rax = **module;
    rax.m_nChannel = value;
    PauseBetweenModuleExchanges();
    const int countRead =
        protocol->ReadRax21EEPROMByteVerified(kChannelCountByte, &value, kTransmitterModuleAddress, kRadioModuleDelayMs);
    rax.SetChannelCount(countRead ? value : 0);
    if (!countRead)
        return 0;
    PauseBetweenModuleExchanges();
    const int maskRead =
        protocol->ReadRax21EEPROMByteVerified(kNarrowBandByte, &value, kTransmitterModuleAddress, kRadioModuleDelayMs);
    rax.m_nBandMask = maskRead ? value : 0;
    if (!maskRead)
        return 0;
    PauseBetweenModuleExchanges();
    double base = 0;
    double offset = 0;
    const int result = protocol->GetRax21ROWFrequency(&base, &offset, nullptr, 1, kRadioModuleDelayMs);
    rax.m_dBaseFrequency = result ? base : 0;
    rax.m_dChannelSpacing = result ? offset : 0;
    return result;
}

int WriteRadioModuleLocation(CRax21** module, CLogger* logger, unsigned char address)
{
    if (module == nullptr || *module == nullptr || logger == nullptr)
        return 0;
    CVek21Protocol* protocol = RadioModuleProtocol(logger);
    if (protocol == nullptr)
        return 0;
    const CRax21& rax = **module;
    const unsigned char channel = rax.m_nChannel;
    if (!protocol->WriteRax21EEPROMSingleByte(kChannelByte, 0, address))
        return 0;
    PauseBetweenModuleExchanges();
    if (!protocol->WriteRax21EEPROMSingleByte(kChannelByte, channel, address))
        return 0;
    if (address == kTransmitterModuleAddress) {
        PauseBetweenModuleExchanges();
        unsigned char flags = 0;
        if (!protocol->ReadRax21EEPROMByteVerified(kFlagsByte, &flags, address, kRadioModuleDelayMs))
            return 0;
        if (CRax21::GetGroupOfChannel(channel) != 0)
            flags |= kOtherGroupsFlag;
        else
            flags &= static_cast<unsigned char>(~kOtherGroupsFlag);
        PauseBetweenModuleExchanges();
        if (!protocol->WriteRax21EEPROMSingleByte(kFlagsByte, flags, address))
            return 0;
    }
    PauseBetweenModuleExchanges();
    if (!protocol->WriteRax21EEPROMSingleByte(kChannelCountByte, rax.m_nChannelCount, address))
        return 0;
    if (!IsNarrowBandChannel(channel))
        return 1;
    const bool narrow = (rax.m_nBandMask & kNarrowBandGroupBit) != 0;
    PauseBetweenModuleExchanges();
    if (!protocol->WriteRax21EEPROMSingleByte(kGroupModeByte, narrow ? 31 : 21, address))
        return 0;
    PauseBetweenModuleExchanges();
    unsigned char mask = 0;
    if (!protocol->ReadRax21EEPROMByteVerified(kNarrowBandByte, &mask, address, kRadioModuleDelayMs))
        return 0;
    if (narrow)
        mask |= kNarrowBandGroupBit;
    else
        mask &= static_cast<unsigned char>(~kNarrowBandGroupBit);
    PauseBetweenModuleExchanges();
    if (!protocol->WriteRax21EEPROMSingleByte(kNarrowBandByte, mask, address))
        return 0;
    const double base = RoundToDecimals(rax.m_dBaseFrequency, 4);
    const double offset = RoundToDecimals(rax.m_dChannelSpacing, 4);
    if (base == 0 || offset == 0)
        return 1;
    unsigned char block[16];
    BuildRadioFrequencyBlock(base, offset, block);
    PauseBetweenModuleExchanges();
    return protocol->WriteRax21EEPROMBlock(kFrequencyBlock, block, 16, address, kRadioModuleDelayMs);
}

CCommsManager* CreateReceiverCommsManager()
{
    auto* manager = new CCommsManager(0, nullptr);
    manager->CreateLogger();
    manager->ConfigurePort();
    if (CLogger* logger = manager->GetLogger()) {
        // The USB receiver, or the master receiver on the serial port
        // without one.
        manager->ChooseTransport(1, 0);
        if (CCommsLayer* layer = logger->GetCommsLayer())
            if (CProtocolSupervisor* supervisor = layer->GetSupervisor())
                supervisor->SetKeepStateOnStop(1);
    }
    return manager;
}

int ReadRadioReceiverList(CCommsManager* manager, std::vector<CRadioReceiver>* receivers, int full, int raw)
{
    CLogger* logger = manager != nullptr ? manager->GetLogger() : nullptr;
    if (logger == nullptr || receivers == nullptr)
        return 0;
    if (!logger->OpenReceiver())
        return 0;
    if (logger->GetProtocol() == nullptr || logger->GetProtocolType() != kProtocolVek21)
        return 0;
    return logger->GetReceivers(receivers, full, raw, kRadioModuleDelayMs);
}

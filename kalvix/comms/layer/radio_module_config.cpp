#include "kalvix/comms/layer/radio_module_config.h"
#include "platform/afx/system_path.h"

#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/radio_module_location.h"
#include "kalvix/comms/protocol/protocol_supervisor.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/logger/rax21.h"
#include "platform/win/clock.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr unsigned char kListenBeforeTransmitByte = 25;
constexpr int kConfigWord = 49;
constexpr int kRadioConfigTableBytes = 244;

RadioModuleMessageSink& RadioMessageSink()
{
    static RadioModuleMessageSink sink;
    return sink;
}

void Tell(UINT id)
{
    if (RadioMessageSink())
        RadioMessageSink()(id);
}

bool IsNarrowBand(int channel) { return channel >= 30 && channel <= 39; }

// A link of its own to the USB receiver, opened; null when none is
// attached or it does not answer. (Never the serial port: the logger being
// programmed may be on it.)
std::unique_ptr<CCommsManager> OpenReceiverLink()
{
    std::unique_ptr<CCommsManager> manager(CreateReceiverCommsManager());
    CLogger* logger = manager != nullptr ? manager->GetLogger() : nullptr;
    if (logger == nullptr || manager->GetTransportType() != kTransportUsb)
        return nullptr;
    if (!logger->OpenReceiver()) {
        if (logger != nullptr)
            logger->Disconnect();
        return nullptr;
    }
    return manager;
}

std::uint32_t Word(const unsigned char* table, int word)
{
    const unsigned char* at = table + 4 * word;
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

void SetWord(unsigned char* table, int word, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        table[4 * word + i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

void SetRadioModuleMessageSink(RadioModuleMessageSink sink) { RadioMessageSink() = std::move(sink); }

void AppendTextToFile(const CString& path, const CString& text, int deleteFirst)
{
    if (deleteFirst)
        kalvix::afx::RemovePath(path.GetString());
    if (std::FILE* file = kalvix::afx::OpenStream(path.GetString(), "ab")) {
        std::fwrite(text.GetString(), 1, static_cast<size_t>(text.GetLength()), file);
        std::fclose(file);
    }
}

CRax21* ReadRadioReceiverSettings()
{
    std::unique_ptr<CCommsManager> manager = OpenReceiverLink();
    if (manager == nullptr)
        return nullptr;
    CLogger* logger = manager->GetLogger();
    CRadioReceiver receiver;
    CRax21* module = nullptr;
    if (logger->GetReceiverConfiguration(&receiver, 1, 1, 0, kRadioModuleDelayMs)) {
        module = new CRax21;
        module->m_nChannel = receiver.GetBand();
        module->m_dBaseFrequency = receiver.GetBaseFrequency();
        module->m_dChannelSpacing = receiver.GetFrequencyOffset();
        module->m_nBandMask = receiver.GetNarrowBandMask();
        module->SetChannelCount(receiver.GetModule().m_nChannelCount);
    }
    logger->Disconnect();
    return module;
}

int SetReceiverChannel(int channel)
{
    std::unique_ptr<CCommsManager> manager = OpenReceiverLink();
    if (manager == nullptr)
        return 0;
    CLogger* logger = manager->GetLogger();
    std::vector<CRadioReceiver> receivers;
    int result = logger->GetReceivers(&receivers, 1, 0, kRadioModuleDelayMs);
    if (result)
        result = logger->SetReceiverConfiguration(channel, 1, 0, &receivers);
    logger->Disconnect();
    return result;
}

int ReadRadioModule(CRax21* module, CLogger* logger, int showMessages, int interleaves)
{
    if (module == nullptr || logger == nullptr)
        return 0;
    if (interleaves > 0) {
        module->m_nInterleaveCount = static_cast<unsigned char>(interleaves);
    } else {
        int interval = 0;
        int mode = 0;
        if (logger->GetRax21Interval(&interval, &mode))
            module->m_nInterleaveCount = static_cast<unsigned char>(interval);
    }
    PauseBetweenModuleExchanges();
    int reported = 0;
    BYTE power = 0;
    if (!logger->GetRax21Status(&reported, &power)) {
        if (showMessages)
            Tell(kRadioModuleUnreadableMessage);
        return kRadioModuleUnreadableMessage;
    }
    const int wanted = module->m_nSecondChannel;
    bool mismatched = false;
    int channel = reported;
    if (reported == CRax21::kChannelNotSet || wanted == CRax21::kChannelNotSet ||
        CRax21::GetGroupOfChannel(static_cast<unsigned char>(reported)) ==
            CRax21::GetGroupOfChannel(static_cast<unsigned char>(wanted))) {
        channel = wanted < 40 ? wanted : reported;
    } else {
        mismatched = true;
    }
    module->m_nChannel = static_cast<unsigned char>(channel);
    PauseBetweenModuleExchanges();
    int value = 0;
    if (logger->GetRax21MaxChannels(&value, nullptr, kRadioModuleDelayMs))
        module->SetChannelCount(value);
    PauseBetweenModuleExchanges();
    if (logger->GetRax21NarrowBandBitMask(&value, nullptr, kRadioModuleDelayMs))
        module->m_nBandMask = static_cast<unsigned char>(value);
    if (IsNarrowBand(channel)) {
        PauseBetweenModuleExchanges();
        double base = 0;
        double offset = 0;
        if (logger->GetRax21ROWFrequency(&base, &offset, nullptr, 0, kRadioModuleDelayMs)) {
            module->m_dBaseFrequency = base;
            module->m_dChannelSpacing = offset;
        }
    }
    if ((mismatched || (IsNarrowBand(reported) && IsNarrowBand(wanted))) && !module->HasSameFrequencyPlan()) {
        if (showMessages)
            Tell(kRadioPlanMismatchMessage);
        return kRadioPlanMismatchMessage;
    }
    return 0;
}

int ProgramRadioModule(CLogger* logger, CRax21* module, const SListenBeforeTransmit& listen, int* refusedWrites)
{
    // A refusal is told once, or counted for the caller to report.
    const auto refuse = [refusedWrites](bool& told) {
        if (refusedWrites != nullptr)
            ++*refusedWrites;
        else if (!told)
            Tell(kRadioModuleWriteRefusedMessage);
        told = true;
    };
    CVek21Protocol* protocol = RadioModuleProtocol(logger);
    if (module == nullptr || protocol == nullptr)
        return 0;
    const int wantedInterleave = module->m_nInterleaveCount;
    const int wantedChannel = module->m_nChannel;
    int result = 0;
    bool told = false;
    int interval = 0;
    int mode = 0;
    if (protocol->ReadRax21Settings(&interval, &mode)) {
        if (interval != wantedInterleave) {
            PauseBetweenModuleExchanges();
            if (!logger->SetRax21Interval(wantedInterleave, 1))
                refuse(told);
        }
        result = 1;
        PauseBetweenModuleExchanges();
    } else {
        PauseBetweenModuleExchanges();
    }
    if (result == 1) {
        int channel = 0;
        BYTE power = 0;
        if (protocol->ReadRax21Status(&channel, &power) && channel != wantedChannel) {
            PauseBetweenModuleExchanges();
            if (!logger->SetRax21Channel(wantedChannel, 1))
                refuse(told);
        }
    }
    if (listen.write) {
        PauseBetweenModuleExchanges();
        unsigned char current = 0;
        const unsigned char wanted = listen.disable ? 0 : 1;
        if (protocol->ReadRax21EEPROMBlock(kListenBeforeTransmitByte, &current, 1, kTransmitterModuleAddress,
                                           kRadioModuleDelayMs) &&
            current != wanted) {
            PauseBetweenModuleExchanges();
            protocol->WriteRax21EEPROMSingleByte(kListenBeforeTransmitByte, wanted, kTransmitterModuleAddress);
        }
    }
    return result;
}

int UpdateLoggerConfigFlags(CLogger* logger, int loggerType, int setRequested, int configType,
                            int disableOpenCircuit, int eventMarker, int disableButtons, int slowerSampling)
{
    CVek21Protocol* protocol = RadioModuleProtocol(logger);
    if ((!setRequested && !configType) || protocol == nullptr)
        return 1;
    unsigned char table[kRadioConfigTableBytes] = {};
    const int read = protocol->GetVek21ConfigTable(table);
    if (!read)
        return 0;
    const std::uint32_t before = Word(table, kConfigWord);
    std::uint32_t word = before;
    const auto put = [&word](std::uint32_t bit, bool on) { word = on ? word | bit : word & ~bit; };
    if (setRequested)
        put(kConfigRequestedBit, true);
    if (configType)
        put(kConfigOpenCircuitBit, !disableOpenCircuit);
    if (loggerType == 23 || loggerType == 26)
        put(kConfigEventMarkerBit, eventMarker != 0);
    if (loggerType == 23 || loggerType == 25 || loggerType == 26)
        put(kConfigButtonsDisabledBit, disableButtons != 0);
    if (loggerType == 23 || loggerType == 26) {
        const bool slower = (word & kConfigSlowerSamplingBit) != 0;
        if (slowerSampling != 0 && !slower) {
            SetWord(table, kConfigWord, word | kConfigSlowerSamplingBit);
            return protocol->SetVek21ConfigTable(table);
        }
        if (slowerSampling == 0 && slower) {
            SetWord(table, kConfigWord, word & ~kConfigSlowerSamplingBit);
            return protocol->SetVek21ConfigTable(table);
        }
    }
    if (word != before) {
        SetWord(table, kConfigWord, word);
        return protocol->SetVek21ConfigTable(table);
    }
    return read;
}

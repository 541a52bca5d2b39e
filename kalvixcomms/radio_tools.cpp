// The radio module tools and the location dialog's rules.
#include "kalvixcomms/radio_tools.h"

#include "kalvix/comms/telemetry/radio_frequency_choice.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/logger/rax21.h"
#include "kalvixcomms/comms_manager.h"
#include "kalvixcomms/tool_host.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kalvixcomms {

namespace {

constexpr int kPowerCells[] = {188, 220};
constexpr int kPauseMs = 20;
constexpr double kReceiverBaseMHz = 434.04;
constexpr double kReceiverOffsetMHz = 0.075;

bool IsZero(double value)
{
    return std::fabs(value) < 1e-9;
}

}  // namespace



namespace {

// Reads the logger's transmitter; a logger without one is told so (and
// the connection loop ends) instead of being offered for retry.
bool ReadTransmitter(CCommsManager& manager, IToolHost& host, CRax21** module, BOOL full, bool* missing)
{
    SLoggerDetails details;
    if (!manager.GetLoggerDetails(&details))
        return false;
    if (!details.HasRadioModule()) {
        *missing = true;
        host.Ask("This logger does not have a Rax21 transmitter fitted.", kBoxOk | kBoxIconInformation);
        return true;
    }
    return manager.ReadRax21Configuration(module, full) != 0;
}

}  // namespace

bool SetTransmitterLocation(CCommsManager& manager, IToolHost& host, const LocationChooser& choose)
{
    CRax21* module = nullptr;
    bool missing = false;
    bool written = false;
    RunConnectionLoop(manager, host, [&]() { return ReadTransmitter(manager, host, &module, TRUE, &missing); });
    std::unique_ptr<CRax21> owned(module);
    if (owned != nullptr && !missing && choose && choose(owned.get(), false)) {
        CRax21* pointer = owned.get();
        while (!(written = manager.WriteRax21Configuration(&pointer, CCommsManager::kModuleChannel) != 0) &&
               host.Ask("Failed to configure the Rax21.\r\nWould you like to retry?", kBoxYesNo | kBoxIconQuestion) ==
                   kAnswerYes) {
        }
    }
    manager.Disconnect();
    return written;
}

bool SetReceiverLocation(CCommsManager& manager, IToolHost& host, const LocationChooser& choose)
{
    std::vector<CRadioReceiver*> receivers;
    std::unique_ptr<CRax21> module;
    for (;;) {
        manager.SelectTransport(-1, 1, FALSE);
        if (manager.Connect("", TRUE) && manager.DetectRadioReceivers(&receivers) && !receivers.empty()) {
            const CRax21& first = receivers.front()->GetModule();
            module = std::make_unique<CRax21>();
            module->m_nChannel = first.m_nChannel;
            module->m_dBaseFrequency = IsZero(first.m_dBaseFrequency) ? kReceiverBaseMHz : first.m_dBaseFrequency;
            module->m_dChannelSpacing =
                IsZero(first.m_dChannelSpacing) ? kReceiverOffsetMHz : first.m_dChannelSpacing;
            module->SetChannelCount(first.m_nChannelCount);
            module->m_nBandMask = first.m_nBandMask;
            break;
        }
        if (host.Ask("Could not connect to the Rax21 radio receiver.\r\nWould you like to retry?",
                     kBoxYesNo | kBoxIconQuestion) != kAnswerYes)
            break;
    }
    bool written = false;
    if (module != nullptr && choose && choose(module.get(), true)) {
        written = true;
        for (CRadioReceiver* receiver : receivers) {
            CRax21* pointer = module.get();
            bool done = false;
            while (!(done = manager.WriteRax21Configuration(&pointer, receiver->m_byIndex) != 0) &&
                   host.Ask("Failed to configure the Rax21 receiver.\r\nWould you like to retry?",
                            kBoxYesNo | kBoxIconQuestion) == kAnswerYes) {
            }
            if (!done) {
                written = false;
                break;
            }
        }
    }
    for (CRadioReceiver* receiver : receivers)
        delete receiver;
    manager.Disconnect();
    return written;
}

bool SetPowerOption(CCommsManager& manager, IToolHost& host, int value)
{
    CRax21* module = nullptr;
    bool missing = false;
    RunConnectionLoop(manager, host, [&]() {
        std::uint8_t cell = 0;
        if (!ReadTransmitter(manager, host, &module, FALSE, &missing))
            return false;
        if (missing)
            return true;
        Sleep(kPauseMs);
        if (!manager.ReadRax21EEPROMByte(kPowerCells[0], &cell, CCommsManager::kModuleChannel, kPauseMs))
            return false;
        Sleep(kPauseMs);
        return manager.ReadRax21EEPROMByte(kPowerCells[1], &cell, CCommsManager::kModuleChannel, kPauseMs) != 0;
    });
    std::unique_ptr<CRax21> owned(module);
    bool written = false;
    while (owned != nullptr && !missing) {
        Sleep(kPauseMs);
        written = manager.WriteRax21EEPROMSingleByte(kPowerCells[0], static_cast<std::uint8_t>(value),
                                                     CCommsManager::kModuleChannel) != 0;
        Sleep(kPauseMs);
        written = written && manager.WriteRax21EEPROMSingleByte(kPowerCells[1], static_cast<std::uint8_t>(value),
                                                                CCommsManager::kModuleChannel) != 0;
        if (written || host.Ask("Failed to configure the Rax21.\r\nWould you like to retry?",
                                kBoxYesNo | kBoxIconQuestion) != kAnswerYes)
            break;
    }
    manager.Disconnect();
    return written;
}

// ------------------------------------------------------ the location dialog

namespace location {

CString FormatNumber(double value, int precision, const CString& separator)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", precision, value);
    std::string shown = text;
    const std::string mark = separator.GetString();
    if (!mark.empty())
        std::replace(shown.begin(), shown.end(), '.', mark[0]);
    return CString(shown.c_str());
}

double ReadNumber(const CString& text, const CString& separator)
{
    std::string plain = text.GetString();
    const std::string mark = separator.GetString();
    if (!mark.empty() && mark != ".")
        std::replace(plain.begin(), plain.end(), mark[0], '.');
    return std::strtod(plain.c_str(), nullptr);
}

CString RangeMessage(const CString& low, const CString& high)
{
    std::string text = "Please enter a value between %1 and %2.";
    text.replace(text.find("%1"), 2, low.GetString());
    text.replace(text.find("%2"), 2, high.GetString());
    return CString(text.c_str());
}

bool ReadFrequencies(const CString& baseText, const CString& offsetText, const CString& separator, double* baseMHz,
                     double* offsetMHz, CString* message, int* focus)
{
    const double base = ReadNumber(baseText, separator);
    if (base < kLowestLocationBaseMhz || base > kHighestLocationBaseMhz) {
        *message = RangeMessage(FormatNumber(kLowestLocationBaseMhz, 4, "."), FormatNumber(kHighestLocationBaseMhz, 4, "."));
        *focus = 5457;
        return false;
    }
    const double offset = ReadNumber(offsetText, separator);
    const double largest = MaxLocationOffsetKhz(base);
    if (offset < 1.0 || offset > largest) {
        char high[32];
        std::snprintf(high, sizeof high, "%.1f", largest);
        *message = RangeMessage("1.0", high);
        *focus = 5458;
        return false;
    }
    *baseMHz = base;
    *offsetMHz = offset / 1000.0;
    return true;
}

}  // namespace location

}  // namespace kalvixcomms
